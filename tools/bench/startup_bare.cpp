// The floor: a bare Qt Widgets window of the times-table window's size, showing one
// label in the same Japanese font, started the same way.
#include "FirstPaint.h"
#include "app/Design.h"

#include <QLabel>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    window.resize(keisan::twips(5910), keisan::twips(7590));
    auto* label = new QLabel(QStringLiteral("ロプタの九九"), &window);
    label->setFont(keisan::japaneseFont({15.75, true}));
    label->setGeometry(24, 8, 185, 25);
    bench::exitOnFirstPaint();
    window.show();
    return app.exec();
}
