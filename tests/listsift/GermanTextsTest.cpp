// SPDX-License-Identifier: GPL-3.0-or-later
// Kelsieve in German: every text of the filter, compare, about and links
// windows fits where it is painted, before and during a run, and each
// window's keyboard mnemonics stay unique.
#include "AboutWindow.h"
#include "LinksWindow.h"
#include "SiftFixture.h"
#include "TextFitProbe.h"
#include "desktop/Translations.h"
#include "xpbutton/XpButton.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace kel;
using namespace kel::test;

#define expectFit(widget)                                                                          \
    do {                                                                                           \
        const QStringList faults = textFaults(widget);                                             \
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));                                \
    } while (false)

class GermanTextsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_sift = std::make_unique<SiftFixture>();
        QVERIFY(SiftFixture::showAndWait(m_sift->filterWindow()));
    }
    void cleanup() { m_sift.reset(); }

    void theTranslationIsGerman() {
        QVERIFY2(m_installed.endsWith(u"/translations/kelvane_de.qm"), qPrintable(m_installed));
        QCOMPARE_NE(SiftFixture::button(m_sift->filterWindow(), u"addFilesButton"_qs)->caption(),
                    u"Add Files"_qs);
    }

    void theListWindowsFit() {
        expectFit(m_sift->filterWindow());
        QVERIFY(SiftFixture::showAndWait(m_sift->compareWindow()));
        expectFit(m_sift->compareWindow());
    }

    // The run's captions are other texts than the first ones.
    void theRunningCaptionsFit() {
        const QString list = m_sift->write(u"a.txt"_qs, "jo@example.com\n");
        m_sift->filterWindow().queueListFiles({list.toStdString()});
        m_sift->gate.close();
        SiftFixture::click(m_sift->filterWindow(), u"startButton"_qs);
        XpButton* start = SiftFixture::button(m_sift->filterWindow(), u"startButton"_qs);
        QTRY_VERIFY(start->caption() != QCoreApplication::translate("kel::FilterWindow", "Start"));
        expectFit(m_sift->filterWindow());
        m_sift->gate.open();
    }

    void theInformationWindowsFit() {
        for (QWidget* window : {static_cast<QWidget*>(m_sift->app().about()),
                                static_cast<QWidget*>(m_sift->app().links())}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            expectFit(*window);
        }
    }

    void mnemonicsAreUniquePerWindow() {
        QVERIFY(SiftFixture::showAndWait(m_sift->compareWindow()));
        int keys = 0;
        for (QWidget* window : {static_cast<QWidget*>(&m_sift->filterWindow()),
                                static_cast<QWidget*>(&m_sift->compareWindow())}) {
            QStringList captions;
            for (const XpButton* button : window->findChildren<XpButton*>())
                captions << button->caption();
            for (const QLabel* label : window->findChildren<QLabel*>())
                captions << label->text();
            QSet<QKeySequence> seen;
            for (const QString& caption : captions) {
                const QKeySequence key = QKeySequence::mnemonic(caption);
                if (key.isEmpty())
                    continue;
                ++keys;
                QVERIFY2(!seen.contains(key), qPrintable(caption));
                seen.insert(key);
            }
        }
        QVERIFY(keys >= 2);
    }

public:
    QString m_installed;

private:
    std::unique_ptr<SiftFixture> m_sift;
};

int main(int argc, char** argv) {
    // Only the translation of this build, whatever is installed elsewhere.
    QTemporaryDir noData;
    qputenv("XDG_DATA_DIRS", noData.path().toUtf8());
    qputenv("XDG_DATA_HOME", noData.path().toUtf8());
    QApplication app(argc, argv);
    GermanTextsTest test;
    test.m_installed = installTranslations(QApplication::applicationDirPath() + u'/',
                                           QLocale(QLocale::German, QLocale::Germany));
    return QTest::qExec(&test, argc, argv);
}

#include "GermanTextsTest.moc"
