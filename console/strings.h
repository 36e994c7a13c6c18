// The small string builders: each returns new tracked memory of exactly its length plus
// one, which the caller releases with sfree (console/strings.cpp).
#pragma once

char* makestr(const char* a, const char* b);
char* makeitoa(int i);
// The input-data library's name: the index is flname.fls, set i's data flname.di.
extern const char* flname;
char* makefln(int i);
char* makenote(int i, const char* note);
