#pragma once
// Shared helpers of the benchmark programs.
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

struct BenchEnv {
  QString dbFile;  // the temporary encrypted database
  QString key;
  int seekers = 0;
};

// Median wall time in milliseconds of `runs` calls of `f`; `between` runs untimed after each.
inline double MedianMs(int runs, const std::function<void()>& f,
                       const std::function<void()>& between = {}) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
    if (between) between();
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// One line: "<name> <value> <unit> target <target> <ok|MISS>".
inline void PrintFigure(const QString& name, double value, const QString& unit, double target,
                        bool lowerIsBetter = true) {
  const bool ok = lowerIsBetter ? value <= target : value >= target;
  std::printf("%s %.2f %s target %s %s\n", qPrintable(name), value, qPrintable(unit),
              qPrintable(QString::number(target)), ok ? "ok" : "MISS");
  std::fflush(stdout);
}

// Peak resident memory of this process so far (VmHWM), in MB.
inline double PeakRssMb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) {
      const QByteArray kb = line.mid(6).trimmed().split(' ').value(0);
      return kb.toDouble() / 1024.0;
    }
  }
  return 0;
}

void RunDataBenchmarks(const BenchEnv& env);
void RunListBenchmarks(const BenchEnv& env);
