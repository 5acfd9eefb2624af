// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace kel {

// The saved design data of one control on its window: named values, where
// a value equal to its default is left out.
class PropertyBag {
public:
    // The stored value, or defaultValue when the name was never written.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    // Stores the value, or forgets the name when the value equals defaultValue.
    void WriteProperty(const QString& name, const QVariant& value,
                       const QVariant& defaultValue = {});

    bool contains(const QString& name) const { return m_values.contains(name); }
    QStringList names() const { return m_values.keys(); }

    QByteArray toByteArray() const;
    // Nothing when the data was not written by toByteArray().
    static std::optional<PropertyBag> fromByteArray(const QByteArray& data);

private:
    QVariantMap m_values;
};

} // namespace kel
