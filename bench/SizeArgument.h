#pragma once
// A WIDTHxHEIGHT argument, read strictly: two positive decimal numbers of at most five digits
// with an x between them and nothing else, so that a bare number (a seed, a count of runs) is
// never taken for a width.

inline bool ParseSizeArgument(const char* text, int* width, int* height) {
  int values[2] = {0, 0};
  const char* at = text;
  for (int part = 0; part < 2; ++part) {
    const char* begin = at;
    while (*at >= '0' && *at <= '9' && at - begin < 5) values[part] = values[part] * 10 + (*at++ - '0');
    if (at == begin || values[part] == 0) return false;
    if (part == 0 && *at++ != 'x') return false;
  }
  if (*at != '\0') return false;
  *width = values[0];
  *height = values[1];
  return true;
}
