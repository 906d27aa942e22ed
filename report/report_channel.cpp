#include "report/report_channel.h"
