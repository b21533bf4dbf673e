#pragma once
#include <QByteArrayView>

// Finds the version resource inside a PE image (the file's bytes). Every
// offset is checked against the image, so any input is safe.
namespace PeVersionResource {

// True when the bytes start like a PE program or library.
bool isPortableExecutable(QByteArrayView image);

// The bytes of the first version resource (type 16, first name, first
// language); empty when there is none or the file is malformed.
QByteArrayView find(QByteArrayView image);

} // namespace PeVersionResource
