// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Orders that look mixed but are written functions of their inputs, never a random
// source: the same child, kind and day (or fortnight) give the same order on every run
// and every machine. にがて's day order, the 百ます grids and the バラ cards use it.

#include <QList>
#include <QString>

namespace keisan {

// FNV-1a, 64 bits (offset basis 0xcbf29ce484222325, prime 0x100000001b3), over the
// UTF-8 bytes of `text`, then mixed by SplitMix64's finalizer (z ^= z >> 30;
// z *= 0xbf58476d1ce4e5b9; z ^= z >> 27; z *= 0x94d049bb133111eb; z ^= z >> 31).
// Written out here so that it never changes with a library's hash seed or version.
quint64 writtenKey(const QString& text);

// `items` sorted by writtenKey(<key> LF <item in decimal>), ties by value: an ordering
// of them fixed by `key`.
QList<int> writtenOrdering(QList<int> items, const QString& key);

}  // namespace keisan
