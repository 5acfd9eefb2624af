// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every face of the XP button at a few sizes into one PNG, for a
// look at the artwork: xpbutton_gallery OUT.png (run with an offscreen
// platform if there is no display). OUT-zoom.png shows the small buttons
// three times as large.
#include "xpbutton/XpButton.h"
#include "xpbutton/XpFaces.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: xpbutton_gallery OUT.png\n";
        return 2;
    }

    QWidget canvas;
    canvas.setAutoFillBackground(true);
    QPalette palette = canvas.palette();
    palette.setColor(QPalette::Window, QColor(236, 233, 216));
    canvas.setPalette(palette);
    canvas.resize(700, 330);

    const QStringList names{u"normal"_s, u"pressed"_s, u"disabled"_s, u"hot"_s, u"default"_s};
    const QList<QSize> sizes{{75, 23}, {110, 33}, {60, 60}};
    QList<QPair<kel::XpButton*, int>> faces;
    int y = 190;
    for (const QSize& size : sizes) {
        int x = 10;
        for (int face = 0; face < kel::kFaceCount; ++face) {
            auto* button = new kel::XpButton(u"Command%1"_s.arg(face), &canvas);
            button->setCaption(face == 0 ? u"&START"_s : names.at(face));
            button->setGeometry({{x, y}, size});
            faces.append({button, face});
            x += size.width() + 12;
        }
        y += size.height() + 10;
        if (y > 300)
            break;
    }
    auto* focused = new kel::XpButton(u"Focused"_s, &canvas);
    focused->setCaption(u"Add &Files"_s);
    focused->setGeometry(600, 190, 80, 25);
    auto* disabled = new kel::XpButton(u"Disabled"_s, &canvas);
    disabled->setCaption(u"Save"_s);
    disabled->setGeometry(600, 230, 80, 25);
    disabled->setEnabled(false);

    canvas.show();
    canvas.activateWindow();
    QApplication::processEvents();
    focused->setFocus();
    for (const auto& [button, face] : faces)
        button->drawFace(face);

    QImage sheet = canvas.grab().toImage();
    QPainter p(&sheet);
    for (int face = 0; face < kel::kFaceCount; ++face) {
        const QImage big =
            kel::xpFacePicture(face).scaled(kel::kFaceWidth * 7, kel::kFaceHeight * 7);
        p.drawImage(10 + face * 135, 10, big);
    }
    p.end();
    const QString out = QString::fromLocal8Bit(argv[1]);
    // The smallest row and the two extra buttons, three times as large.
    const QImage zoom = sheet.copy(0, 185, 700, 80).scaled(2100, 240);
    QString zoomOut = out;
    zoomOut.insert(out.endsWith(u".png"_s) ? out.size() - 4 : out.size(), u"-zoom"_s);
    return sheet.save(out) && zoom.save(zoomOut) ? 0 : 1;
}
