# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands for a fresh clone: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# More CMake settings, such as CMAKE_FLAGS=-DKEISAN_WERROR=ON (as CI builds).
CMAKE_FLAGS ?=

.PHONY: deps configure build run test install package format clean

deps:
	./tools/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja
ifneq ($(strip $(CMAKE_FLAGS)),)
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
endif

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/keisan

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD)

package: build
	cd $(BUILD) && cpack -G DEB

# Formats every C++ source of the tree in its clang-format style, as CI holds it.
format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
