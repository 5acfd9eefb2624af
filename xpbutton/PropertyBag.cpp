// SPDX-License-Identifier: GPL-3.0-or-later
#include "xpbutton/PropertyBag.h"

#include <QDataStream>
#include <QIODevice>

namespace kel {

namespace {

constexpr quint32 kMagic = 0x4b50'4201; // "KPB" and a format version

} // namespace

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    return m_values.value(name, defaultValue);
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                const QVariant& defaultValue) {
    // Equality is QVariant equality. Writing State 0 with default 0 removes the name, so the bag
    // holds only non-default values, and ReadProperty then hands back the caller's default.
    if (value == defaultValue)
        m_values.remove(name);
    else
        m_values.insert(name, value);
}

QByteArray PropertyBag::toByteArray() const {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // The stream version is pinned on both sides, so the same values give the same bytes under any
    // newer Qt.
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << m_values;
    return data;
}

std::optional<PropertyBag> PropertyBag::fromByteArray(const QByteArray& data) {
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    PropertyBag bag;
    in >> magic;
    // Short or foreign data stops here, before any attempt to read the map.
    if (in.status() != QDataStream::Ok || magic != kMagic)
        return std::nullopt;
    in >> bag.m_values;
    // Bytes left over after the map reject the whole buffer rather than being ignored.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return bag;
}

} // namespace kel
