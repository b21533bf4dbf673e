#!/bin/sh
# Rebuilds the version-resource fixtures with the MinGW-w64 tool chain
# (Debian package mingw-w64): windres compiles versioninfo.rc, gcc links it
# into a program with no C runtime so the files stay a few kilobytes.
set -e
cd "$(dirname "$0")"
x86_64-w64-mingw32-windres versioninfo.rc -O coff -o vi64.o
x86_64-w64-mingw32-gcc -Os -s -nostdlib -e entry -o versioninfo64.exe versioninfo.c vi64.o
# The 32-bit file declares itself a sound driver (type 3, subtype 9) and has no comments.
i686-w64-mingw32-windres -DVI_FILETYPE=3 -DVI_FILESUBTYPE=9 -DVI_NO_COMMENTS versioninfo.rc -O coff -o vi32.o
i686-w64-mingw32-gcc -Os -s -nostdlib -shared -e _entry -o versioninfo32.dll versioninfo.c vi32.o
rm -f vi64.o vi32.o
