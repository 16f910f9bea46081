#!/bin/sh
# Stands in for the outside configuration program (setting.exe) of the installed
# game: the real one writes main/setting.ini and main/input.ini.
echo "setting.exe: stand-in for the outside configuration program; no configuration written" >&2
