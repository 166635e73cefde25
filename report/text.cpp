// SPDX-License-Identifier: MIT
#include "report/text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "store/number_text.h"

namespace silinder {

QString FixedText(double v, int decimals)
{
    if (!std::isfinite(v))
        return QStringLiteral("-");
    return QString::fromStdString(DecimalText(v, decimals));
}

QFont SheetFont(double size, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    f.setBold(bold);
    return f;
}

}  // namespace silinder
