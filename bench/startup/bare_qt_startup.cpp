// The yardstick of the viewer's start-up: a bare Qt 6 Widgets program with
// what the viewer's main window shows before it draws a diagram, and
// nothing of Plotvue: a menu bar of the same titles and items (as the
// resource script has them), a horizontal and a vertical scroll bar, and a
// white client area of 640 x 480 that paints itself. When the client area
// has completed its first paint it notes the time and the resident memory
// and quits. Prints "TIME RSS" (CLOCK_MONOTONIC nanoseconds, kilobytes).
//   bench_startup_bare
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include "resident_memory.h"

#include <cstdio>
#include <ctime>

namespace {

long long Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long long paintedAt = 0;
long residentAt = 0;

class Client : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        if (paintedAt == 0) {
            painter.end();
            paintedAt = Now();
            residentAt = ResidentKilobytes();
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Plotvue");
    auto* bar = new QMenuBar(&window);
    bar->setNativeMenuBar(false);
    const char* const menus[][5] = {{"File", "Open", "Print", "Exit", nullptr},
                                    {"Edit", "Copy_Metafile", "Copy_Bitmap", "About", nullptr},
                                    {"Options", "Toggle_Arrows", nullptr, nullptr, nullptr},
                                    {"View", "Zoom_In", "Zoom_Out", "Actual_Size", "Fit_Window"}};
    for (const auto& menu : menus) {
        QMenu* popup = bar->addMenu(menu[0]);
        for (int i = 1; i < 5 && menu[i]; ++i)
            popup->addAction(menu[i]);
    }
    auto* client = new Client(&window);
    auto* horizontal = new QScrollBar(Qt::Horizontal, &window);
    auto* vertical = new QScrollBar(Qt::Vertical, &window);
    auto* corner = new QWidget(&window);
    corner->setAutoFillBackground(true);
    int top = bar->sizeHint().height();
    int extent = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    const int width = 640, height = 480;
    bar->setGeometry(0, 0, width + extent, top);
    client->setGeometry(0, top, width, height);
    horizontal->setGeometry(0, top + height, width, extent);
    vertical->setGeometry(width, top, extent, height);
    corner->setGeometry(width, top + height, extent, extent);
    window.resize(width + extent, top + height + extent);
    window.show();
    int result = application.exec();
    std::printf("%lld %ld\n", paintedAt, residentAt);
    return paintedAt != 0 && result == 0 ? 0 : 1;
}
