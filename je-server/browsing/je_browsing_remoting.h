// The Japanese-to-English dictionary browsing interfaces across processes:
// the service's shared ones and the two it adds. The record accessor of the
// entries has no description and never crosses. The server and every
// program that browses its dictionaries from another process call this once.
#pragma once

void RegisterJEDictionaryBrowsingRemoting();
