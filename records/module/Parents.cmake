# SPDX-License-Identifier: GPL-3.0-or-later
# The parents' window "おうちの人へ" and its drawings, on Qt Widgets alone: it reads a
# child's summary from a RecordBook and draws it with QPainter; and "だれがするの？".
add_library(keisan_parents STATIC
    ${CMAKE_CURRENT_LIST_DIR}/../RecordBook.h
    ${CMAKE_CURRENT_LIST_DIR}/../Summary.h
    ${CMAKE_CURRENT_LIST_DIR}/CalendarView.cpp ${CMAKE_CURRENT_LIST_DIR}/CalendarView.h
    ${CMAKE_CURRENT_LIST_DIR}/CheckPanel.cpp ${CMAKE_CURRENT_LIST_DIR}/CheckPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/ChildChooser.cpp ${CMAKE_CURRENT_LIST_DIR}/ChildChooser.h
    ${CMAKE_CURRENT_LIST_DIR}/FactMapView.cpp ${CMAKE_CURRENT_LIST_DIR}/FactMapView.h
    ${CMAKE_CURRENT_LIST_DIR}/MarkingDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/MarkingDialog.h
    ${CMAKE_CURRENT_LIST_DIR}/ParentsWindow.cpp ${CMAKE_CURRENT_LIST_DIR}/ParentsWindow.h
    ${CMAKE_CURRENT_LIST_DIR}/PracticeGraph.cpp ${CMAKE_CURRENT_LIST_DIR}/PracticeGraph.h
    ${CMAKE_CURRENT_LIST_DIR}/PracticePanel.cpp ${CMAKE_CURRENT_LIST_DIR}/PracticePanel.h
    ${CMAKE_CURRENT_LIST_DIR}/ProblemText.cpp ${CMAKE_CURRENT_LIST_DIR}/ProblemText.h
    ${CMAKE_CURRENT_LIST_DIR}/ReportPage.cpp ${CMAKE_CURRENT_LIST_DIR}/ReportPage.h
    ${CMAKE_CURRENT_LIST_DIR}/ReviewPanel.cpp ${CMAKE_CURRENT_LIST_DIR}/ReviewPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/SheetGraph.cpp ${CMAKE_CURRENT_LIST_DIR}/SheetGraph.h
    ${CMAKE_CURRENT_LIST_DIR}/SheetList.cpp ${CMAKE_CURRENT_LIST_DIR}/SheetList.h
)
target_link_libraries(keisan_parents PUBLIC keisan_ui PRIVATE keisan_store)

# Summaries of made-up children, the same on every run, for the tests and the preview.
add_library(keisan_parents_samples STATIC
    ${CMAKE_CURRENT_LIST_DIR}/SampleSummaries.cpp ${CMAKE_CURRENT_LIST_DIR}/SampleSummaries.h)
target_link_libraries(keisan_parents_samples PUBLIC keisan_parents)

# The window over a sample record, to look at: keisan-parents-preview [empty|year|decade]
if(NOT DEFINED KEISAN_BUILD_TOOLS OR KEISAN_BUILD_TOOLS)
    add_executable(keisan-parents-preview ${CMAKE_CURRENT_LIST_DIR}/parents_preview.cpp)
    target_link_libraries(keisan-parents-preview PRIVATE keisan_parents_samples)
endif()
