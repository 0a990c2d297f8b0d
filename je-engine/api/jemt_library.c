/* The engine core library is zt_je_api, linked whole; this unit only names it. */
