#!/bin/sh
# Stands in for the outside start program (tolvek.exe) of the installed game:
# the real one starts the chapter's program in main/.
cd "$(dirname "$0")/main" || exit 1
exec ./tk00.exe "$@"
