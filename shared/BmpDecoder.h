#pragma once
#include <QImage>
#include <QString>

namespace suite {

// Decodes the Windows bitmap at path into out (24-bit). False, out untouched, when the
// file cannot be read or decoded or does not fit in memory.
bool decodeBmp(const QString &path, QImage &out);

} // namespace suite
