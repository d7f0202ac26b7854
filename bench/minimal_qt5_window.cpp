// The smallest Qt5 program that puts a 640 x 480 borderless window, centred and filled
// with one colour, on screen: a peer in bench/peers.sh.
#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(640, 480);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(40, 30, 60));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.move(app.primaryScreen()->geometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
