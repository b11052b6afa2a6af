// SPDX-License-Identifier: GPL-3.0-or-later
#include "WrittenOrder.h"

#include <QByteArray>

#include <algorithm>
#include <utility>

namespace keisan {

namespace {

quint64 fnv1a(const QByteArray& bytes) {
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

quint64 splitMix64Finalizer(quint64 z) {
    z ^= z >> 30;
    z *= 0xbf58476d1ce4e5b9ULL;
    z ^= z >> 27;
    z *= 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return z;
}

}  // namespace

quint64 writtenKey(const QString& text) { return splitMix64Finalizer(fnv1a(text.toUtf8())); }

QList<int> writtenOrdering(QList<int> items, const QString& key) {
    QList<std::pair<quint64, int>> keyed;
    keyed.reserve(items.size());
    for (const int item : items) keyed.append({writtenKey(key + u'\n' + QString::number(item)), item});
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < keyed.size(); ++i) items[i] = keyed[i].second;
    return items;
}

}  // namespace keisan
