/* The identifiers of velmic.exe's resources, shared by the resource script
   and the code that loads them; plain #defines, which the resource compiler
   reads too. */
#pragma once

/* The program icon: the window's and task bar's icon, Explorer's picture of
   the program (the lowest icon number), and the first picture of the main
   window's middle preview and of the About and Help windows. */
#define IDI_VELMIC 1
