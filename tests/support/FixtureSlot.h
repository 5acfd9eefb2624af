// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTest>
#include <memory>
#include <source_location>

namespace kel::test {

// A window fixture made afresh for every test function: make() in init(),
// drop() in cleanup(). Fixture has a ScriptedDialogHost named `dialogs`.
template <class Fixture> class FixtureSlot {
public:
    void make() { m_fixture = std::make_unique<Fixture>(); }
    // Fails the test when a question or dialog came up that nobody scripted:
    // it was answered Cancel, so the test did not see what it meant to.
    // Then drops the fixture.
    void drop(std::source_location where = std::source_location::current()) {
        const QStringList unexpected = m_fixture->dialogs.unexpected();
        QTest::qVerify(unexpected.isEmpty(), "dialogs.unexpected().isEmpty()",
                       qPrintable(unexpected.join(QLatin1Char(','))), where.file_name(),
                       static_cast<int>(where.line()));
        m_fixture.reset();
    }

    Fixture* operator->() const { return m_fixture.get(); }
    Fixture& operator*() const { return *m_fixture; }

private:
    std::unique_ptr<Fixture> m_fixture;
};

} // namespace kel::test
