// SPDX-License-Identifier: GPL-3.0-or-later
// The options kept outside the settings file: the known top-level domains box.
#include "MainWindow.h"
#include "WindowPreferences.h"

#include <QCheckBox>

namespace kel {

void MainWindow::buildPreferences() {
    m_preferences = std::make_unique<WindowPreferences>(m_services.settingsPath);
    // Right of the two tabs, so that it shows under either of them.
    m_knownTopLevelDomainsBox = new QCheckBox(tr("Known top-level domains only"), this);
    m_knownTopLevelDomainsBox->setObjectName(QStringLiteral("knownTopLevelDomainsBox"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    m_knownTopLevelDomainsBox->setFont(font);
    // Longer translations take the free band up to the START button.
    m_knownTopLevelDomainsBox->setGeometry(
        418, 86, qBound(172, m_knownTopLevelDomainsBox->sizeHint().width(), 222), 18);
    m_knownTopLevelDomainsBox->setChecked(m_preferences->knownTopLevelDomains());
    m_knownTopLevelDomainsBox->setMouseTracking(true);
    m_knownTopLevelDomainsBox->installEventFilter(this);
    connect(m_knownTopLevelDomainsBox, &QCheckBox::toggled, this,
            [this](bool on) { m_preferences->setKnownTopLevelDomains(on); });
}

} // namespace kel
