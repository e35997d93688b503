# Installation rules: programs, desktop entry and icon.
include(GNUInstallDirs)
