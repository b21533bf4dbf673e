// The about window reads the version resource of files it did not make.
// Any bytes, as a whole program file and as a resource on its own, are read
// without a crash, a read out of bounds or undefined behaviour.
#include "FuzzCheck.h"
#include "shell/FileVersionInfo.h"
#include "shell/PeVersionResource.h"
#include "shell/VersionBlock.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The fuzzer's own buffer, not a copy with room after it, so that a read
    // past the end is caught.
    const QByteArray image = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    TFileVersionInfo info;
    ReadVersionInfoFromImage(image, info);

    const QByteArrayView resource = PeVersionResource::find(image);
    FUZZ_CHECK(resource.isEmpty() ||
               (resource.data() >= image.constData() && resource.data() + resource.size() <= image.constEnd()));
    if (const auto root = VersionBlock::parse(image)) {
        root->find(QStringLiteral("\\StringFileInfo\\040904b0\\CompanyName"));
        root->find(QStringLiteral("\\VarFileInfo\\Translation"));
    }
    return 0;
}
