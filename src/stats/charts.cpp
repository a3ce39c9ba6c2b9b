/*
 * Turns computed figures into Qt Charts objects and can paint such a chart with a given painter.
 * Each fill routine empties the chart with Reset, builds bars and a line from the rows, then adds
 * axes and ties the series to them, so it can run again on the same chart. PaintChart runs a fill
 * routine on a temporary chart of fixed pixel size and scales the result into the target box.
 */
#include "stats/charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "platform/report/report.h"

namespace stats {

namespace {

// The program's Song face, as the reports resolve it (its text reads back from a PDF).
QFont ChartFont(int points, bool bold = false) {
  QFont f;
  f.setFamilies({report::ReportFace(QStringLiteral("宋体")), QStringLiteral("宋体")});
  f.setPointSize(points);
  f.setBold(bold);
  return f;
}

void Reset(QChart* chart, const QString& title) {
  chart->removeAllSeries();
  // removeAxis hands ownership back to the caller, so each axis is deleted here; otherwise every
  // refill would leak the old ones.
  for (QAbstractAxis* a : chart->axes()) {
    chart->removeAxis(a);
    delete a;
  }
  chart->setTitle(title);
  chart->setTitleFont(ChartFont(11, true));
  chart->legend()->setFont(ChartFont(9));
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(18, 4, 18, 4));
  chart->setTitleBrush(Qt::black);
  chart->legend()->setLabelColor(Qt::black);
}

// Axis texts in black: they stay readable when printed.
void Black(QAbstractAxis* axis) {
  axis->setLabelsColor(Qt::black);
  axis->setTitleBrush(Qt::black);
}

// A value axis from 0 (or the lowest value) to a round top above the highest.
void RoundRange(QValueAxis* axis, double low, double high) {
  low = std::min(0.0, low);
  // A top of at least 1 keeps the span from collapsing when every value is 0: low 0 and high 0
  // give 0 to 1.
  high = std::max({high, low + 1.0, 1.0});
  axis->setRange(low, high);
  axis->applyNiceNumbers();
  axis->setLabelsFont(ChartFont(8));
}

}  // namespace

double RatioValue(std::int64_t openings, std::int64_t seekers) {
  if (seekers <= 0) return 0;
  // Rounds half up to hundredths in integers: 5 openings for 3 seekers give (1000 + 3) / 6 = 167,
  // so 1.67.
  return double((2 * openings * 100 + seekers) / (2 * seekers)) / 100.0;
}

void FillPeriodChart(QChart* chart, const Figures& f) {
  Reset(chart, QStringLiteral("介绍人次、介绍成功与净收入"));
  auto* referrals = new QBarSet(QStringLiteral("介绍人次"));
  auto* successes = new QBarSet(QStringLiteral("介绍成功"));
  referrals->setColor(QColor(0x3a, 0x6e, 0xa5));
  successes->setColor(QColor(0x6a, 0xaa, 0x4f));
  auto* net = new QLineSeries;
  net->setName(QStringLiteral("净收入（元）"));
  net->setColor(QColor(0xd0, 0x6a, 0x1e));
  net->setPointsVisible(true);
  QPen pen = net->pen();
  pen.setWidthF(2.0);
  net->setPen(pen);
  QStringList labels;
  // Low and high start at 0, so the money axis includes zero even when every period has a gain or
  // every one a loss.
  double top = 0, low = 0, high = 0;
  for (size_t i = 0; i < f.periods.size(); ++i) {
    const PeriodRow& p = f.periods[i];
    labels << p.label;
    *referrals << double(p.referrals);
    *successes << double(p.successes);
    const double yuan = double(p.netFen()) / 100.0;
    // Category i of a bar category axis is centred on x = i, which puts each point over its
    // period's bars.
    net->append(double(i), yuan);
    // Successes are counted among the same referral rows, so the referrals alone set the top.
    top = std::max(top, double(p.referrals));
    low = std::min(low, yuan);
    high = std::max(high, yuan);
  }
  auto* bars = new QBarSeries;
  bars->append(referrals);
  bars->append(successes);
  chart->addSeries(bars);
  chart->addSeries(net);

  auto* x = new QBarCategoryAxis;
  x->append(labels);
  x->setLabelsFont(ChartFont(8));
  x->setTruncateLabels(false);
  if (labels.size() > 6) x->setLabelsAngle(-90);
  chart->addAxis(x, Qt::AlignBottom);
  auto* counts = new QValueAxis;
  counts->setTitleText(QStringLiteral("人次"));
  counts->setTitleFont(ChartFont(8));
  counts->setLabelFormat(QStringLiteral("%d"));
  RoundRange(counts, 0, top);
  chart->addAxis(counts, Qt::AlignLeft);
  auto* money = new QValueAxis;
  money->setTitleText(QStringLiteral("元"));
  money->setTitleFont(ChartFont(8));
  money->setLabelFormat(QStringLiteral("%.0f"));
  RoundRange(money, low, high);
  chart->addAxis(money, Qt::AlignRight);
  for (QAbstractAxis* a : chart->axes()) Black(a);
  // Series and axes must both be in the chart before they are attached. The bars use the left axis
  // and the line the right one, so counts and yuan keep separate scales.
  bars->attachAxis(x);
  bars->attachAxis(counts);
  net->attachAxis(x);
  net->attachAxis(money);
}

void FillJobChart(QChart* chart, const Figures& f) {
  Reset(chart, QStringLiteral("各工种求人倍率"));
  auto* ratio = new QBarSet(QStringLiteral("求人倍率"));
  ratio->setColor(QColor(0x3a, 0x6e, 0xa5));
  QStringList labels;
  // Starts at 1.0 so that the reference line is in view even when every ratio is lower.
  double high = 1.0;
  // The first job type at the top.
  for (auto it = f.jobs.rbegin(); it != f.jobs.rend(); ++it) {
    labels << it->job;
    const double v = RatioValue(it->openings, it->seekers);
    *ratio << v;
    high = std::max(high, v);
  }
  auto* bars = new QHorizontalBarSeries;
  bars->append(ratio);
  chart->addSeries(bars);
  auto* reference = new QLineSeries;
  reference->setName(QStringLiteral("倍率 1.0"));
  reference->setColor(QColor(0xc0, 0x20, 0x20));
  QPen pen = reference->pen();
  pen.setWidthF(1.5);
  pen.setStyle(Qt::DashLine);
  reference->setPen(pen);
  reference->append(1.0, -0.5);
  // Categories reach half a unit to either side of their index, so with three job types the line
  // runs from -0.5 to 2.5 to cross them all.
  reference->append(1.0, double(labels.size()) - 0.5);
  chart->addSeries(reference);

  auto* y = new QBarCategoryAxis;
  y->append(labels);
  y->setLabelsFont(ChartFont(8));
  y->setTruncateLabels(false);
  chart->addAxis(y, Qt::AlignLeft);
  auto* x = new QValueAxis;
  x->setLabelFormat(QStringLiteral("%.1f"));
  RoundRange(x, 0, high * 1.1);
  chart->addAxis(x, Qt::AlignBottom);
  for (QAbstractAxis* a : chart->axes()) Black(a);
  bars->attachAxis(y);
  bars->attachAxis(x);
  reference->attachAxis(x);
  reference->attachAxis(y);
}

void PaintChart(QPainter& painter, const QRectF& box, const QSizeF& pixels,
                void (*fill)(QChart*, const Figures&), const Figures& f) {
  QGraphicsScene scene;
  // The scene takes ownership of the chart, and both end with this function.
  auto* chart = new QChart;
  scene.addItem(chart);
  chart->setGeometry(QRectF(QPointF(0, 0), pixels));
  fill(chart, f);
  chart->setBackgroundVisible(false);
  chart->setDropShadowEnabled(false);
  // No event loop runs before the rendering, so the pending layout is carried out now.
  chart->layout()->activate();
  scene.setSceneRect(QRectF(QPointF(0, 0), pixels));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  scene.render(&painter, box, QRectF(QPointF(0, 0), pixels), Qt::KeepAspectRatio);
  painter.restore();
}

}  // namespace stats
