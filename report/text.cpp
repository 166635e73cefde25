// SPDX-License-Identifier: MIT
#include "report/text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "analysis/number_text.h"

namespace silinder {

QString FixedQ(double v, int decimals)
{
    if (!std::isfinite(v))
        return QStringLiteral("-");
    return QString::fromStdString(FixedText(v, decimals));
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
