#pragma once
// Column layouts of the grids that list employers and openings, by column name: the list
// window, the two pickers and the matching window lay their grids out with these.
class DBGrid;

// Titles centred, 编号 hidden, the opening columns at their widths.
void LayOutOpeningColumns(DBGrid* grid);
// Titles centred, 编号 hidden, the employer columns at their widths; `showBrief` false
// hides 主营项目简介 too (the list window shows it in its memo).
void LayOutEmployerColumns(DBGrid* grid, bool showBrief);
