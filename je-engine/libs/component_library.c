/* A component library is its static library, linked whole; this unit only names it. */
