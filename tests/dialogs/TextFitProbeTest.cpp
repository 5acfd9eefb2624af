// SPDX-License-Identifier: GPL-3.0-or-later
// The probe that the translated windows are checked with: it finds a text
// cut by its label, by its own painting rectangle or by its parent, and two
// texts over each other, and passes texts that fit.
#include "TextFitProbe.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace kel::test;

namespace {

// Paints its text centred in a rectangle of the given width.
class PaintedCaption final : public QWidget {
public:
    PaintedCaption(QString text, int width, QWidget* parent)
        : QWidget(parent), m_text(std::move(text)), m_width(width) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawText(QRect(10, 0, m_width, height()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    int m_width;
};

QLabel* label(QWidget* parent, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

} // namespace

class TextFitProbeTest : public QObject {
    Q_OBJECT

private slots:
    void findsWhatDoesNotFit_data() {
        QTest::addColumn<int>("labelWidth");
        QTest::addColumn<int>("secondLabelX");
        QTest::addColumn<int>("paintedWidth");
        QTest::addColumn<QStringList>("faults");
        const int wide = QFontMetrics(QApplication::font()).horizontalAdvance(kText) + 8;
        QTest::newRow("all fit") << wide << wide + 20 << wide << QStringList{};
        QTest::newRow("label too narrow")
            << wide / 2 << wide + 20 << wide << QStringList{u"is cut to"_qs};
        QTest::newRow("labels overlap") << wide << wide / 2 << wide << QStringList{u"overlaps"_qs};
        QTest::newRow("painted rectangle too narrow")
            << wide << wide + 20 << wide / 3 << QStringList{u"is cut to"_qs};
    }
    void findsWhatDoesNotFit() {
        QFETCH(int, labelWidth);
        QFETCH(int, secondLabelX);
        QFETCH(int, paintedWidth);
        QFETCH(QStringList, faults);
        QWidget window;
        window.resize(3 * labelWidth + 3 * secondLabelX + 200, 120);
        label(&window, kText, {0, 0, labelWidth, 20});
        label(&window, u"Zweite Beschriftung"_qs, {secondLabelX, 2, 400, 20});
        auto* painted = new PaintedCaption(kText, paintedWidth, &window);
        painted->setGeometry(0, 60, paintedWidth + 40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QStringList found = textFaults(window);
        QCOMPARE(found.size(), faults.size());
        for (int i = 0; i < faults.size(); ++i)
            QVERIFY2(found[i].contains(faults[i]), qPrintable(found[i]));
    }

    // A child reaching past its parent is cut by the parent.
    void findsTextCutByTheParent() {
        QWidget window;
        window.resize(300, 60);
        auto* panel = new QWidget(&window);
        panel->setGeometry(0, 0, 60, 30);
        label(panel, kText, {0, 0, 280, 20});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList found = textFaults(window);
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.front().startsWith(u'"' + kText), qPrintable(found.front()));
    }

private:
    const QString kText = u"Verarbeitete Dateien insgesamt"_qs;
};

QTEST_MAIN(TextFitProbeTest)
#include "TextFitProbeTest.moc"
