#pragma once
// Column layout of the grids that list job seekers, by column name: the seeker list, the
// seeker picker and the matching window lay their grids out with it.
class DBGrid;

// Titles centred, 编号 and 照片 hidden, the seeker columns at their widths; `showHistory`
// false hides 工作经历 too (the seeker list never shows it).
void LayOutSeekerColumns(DBGrid* grid, bool showHistory);
