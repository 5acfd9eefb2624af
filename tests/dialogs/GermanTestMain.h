// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/Translations.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace kel::test {

// The main of a test of the German windows: only the translation of this
// build is loaded, whatever is installed elsewhere, and the test is told
// which file that was (its m_installed).
template <class GermanTest> int runInGerman(int argc, char** argv) {
    QTemporaryDir noData;
    qputenv("XDG_DATA_DIRS", noData.path().toUtf8());
    qputenv("XDG_DATA_HOME", noData.path().toUtf8());
    QApplication app(argc, argv);
    GermanTest test;
    test.m_installed = installTranslations(QApplication::applicationDirPath() + u'/',
                                           QLocale(QLocale::German, QLocale::Germany));
    return QTest::qExec(&test, argc, argv);
}

} // namespace kel::test
