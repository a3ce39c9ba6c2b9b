#pragma once
// The two charts of the statistics window, filled from its figures; the same routines draw
// them on screen and in print.
#include <QRectF>

#include "stats/figures.h"

class QChart;
class QPainter;

namespace stats {

// Grouped bars of 介绍人次 and 介绍成功 per period, and a line of 净收入 (yuan) on a second
// axis at the right.
void FillPeriodChart(QChart* chart, const Figures& f);
// Horizontal bars of 求人倍率 by job type (0 where nobody seeks it), with a line at 1.0.
void FillJobChart(QChart* chart, const Figures& f);

// Renders a chart made by `fill` into `box` of `painter`, laid out at `pixels` (96 dpi).
void PaintChart(QPainter& painter, const QRectF& box, const QSizeF& pixels,
                void (*fill)(QChart*, const Figures&), const Figures& f);

// The value plotted for a job type's 求人倍率: openings ÷ seekers to two decimals, 0 without
// seekers.
double RatioValue(std::int64_t openings, std::int64_t seekers);

}  // namespace stats
