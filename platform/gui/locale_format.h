// Number formats of locales: the decimal separator the interface writes numbers with.
#pragma once

// The decimal separator of the interface language's locale ("," for Russian, "." for English).
char InterfaceDecimalSeparator();
