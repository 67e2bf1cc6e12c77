// Feeds arbitrary texts to the reader of stored amounts and to the
// translation table reader: neither may crash, and an amount is never NaN.
#include "texts/textlookup.h"
#include "toolbox/motoolbox.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const double value = moToolbox::Numbers_StringToDecimal(QString::fromUtf8(bytes));
    if (std::isnan(value))
        std::abort();
    (void)Texts::parseTable(bytes);
    return 0;
}
