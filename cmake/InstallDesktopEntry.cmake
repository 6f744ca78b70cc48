# Run by `cmake --install`: the command PREFIX/bin/orvando and the desktop
# entry, both leading to the start script in the install folder
# ORVANDO_INSTALL_FOLDER. The entry's Exec line holds the script's path as
# one argument, quoted and escaped as the Desktop Entry rules ask, whatever
# the prefix holds (blanks, "$", quotes, backslashes, "%").
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${prefix}/bin" "${prefix}/share/applications")
file(CREATE_LINK ../${ORVANDO_INSTALL_FOLDER}/orvando "${prefix}/bin/orvando" SYMBOLIC)

set(program "${CMAKE_INSTALL_PREFIX}/${ORVANDO_INSTALL_FOLDER}/orvando")
if(program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "the install prefix holds a line break or a tab: no desktop entry can start ${program}")
endif()
# Inside a quoted argument a backslash, a double quote, "`" and "$" are
# escaped with a backslash; a "%" is doubled (field codes).
string(REPLACE "\\" "\\\\" quoted "${program}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
# The value is then a string, whose backslashes are written doubled.
string(REPLACE "\\" "\\\\" exec "\"${quoted}\"")

file(WRITE "${prefix}/share/applications/orvando.desktop"
"[Desktop Entry]
Type=Application
Name=Orvando
Comment=Update a car's navigation system: maps and software onto its SD card or USB stick
Exec=${exec}
Icon=orvando
Terminal=false
Categories=Utility;
")
message(STATUS "Installing: ${prefix}/bin/orvando and share/applications/orvando.desktop")
