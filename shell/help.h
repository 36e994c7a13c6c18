// Help pages: the topic menu and the three framed pages.
#pragma once

void helperinit();
int helper();
