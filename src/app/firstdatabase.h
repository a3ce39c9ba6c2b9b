#pragma once
// An installed program's first start: no database yet in the user's data folder.
#include <QString>

// When `home` is the user's data folder and holds no database, asks
// "还没有数据库文件：{path}。要新建一个吗？"; OK delivers the directory as quovant-initdb does.
// False when the operator cancelled or the delivery failed (said in the error box): the
// program ends. True otherwise, with nothing asked when there is nothing to offer.
bool OfferFirstDatabase(const QString& home);
