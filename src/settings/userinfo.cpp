#include "settings/userinfo.h"

QString agencyName;
