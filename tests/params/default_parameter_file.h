#pragma once

#include <string>

// The parameter file as the program writes the default parameters: six lines, CR LF.
inline const std::string k_default_file =
    "200.000  (distance in centimeters)\r\n"
    " 17.700  (diagonal of display in inches)\r\n"
    "    768  (display resolution, pixels on the Y)\r\n"
    "   1024  (display resolution, pixels on the X)\r\n"
    "    100  (volume of training)\r\n"
    " 50.000  (time for the ansver in seconds)\r\n";
