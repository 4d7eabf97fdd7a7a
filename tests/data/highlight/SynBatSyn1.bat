@echo off
rem Batch sample
set NAME=world
if exist %NAME%.txt goto show
echo Hello %NAME%
goto :eof
:show
type %NAME%.txt | more
copy a.txt b.txt > nul
