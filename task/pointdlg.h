// The point-entry dialog.
#pragma once

int askpoint(int mode, float* a, float* b);
int numeq(const char* str);
