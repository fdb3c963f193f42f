# SPDX-License-Identifier: MIT
# Copies IN to OUT with Windows line endings, as Notepad and the installer's licence page show
# them:  cmake -DIN=file -DOUT=file -P crlf.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
