@echo off
rem Velmorathane for a Windows BBS: the BBS runs this file with its own
rem switches (/DROP=%f /SOCKET=%H, /DROP=%E, ...), which are passed on.
rem The door and DOOR.CFG are found beside this folder, wherever it is.
"%~dp0..\velmorathane.exe" "%~dp0..\DOOR.CFG" %*
