// The local time zone of the engine's clock, read as emscripten's own tzset reads it, but without
// the zone's names: the calculator never shows them, and reading them formats a time in the
// browser's locale, which costs more than everything else the page does while opening.
mergeInto(LibraryManager.library, {
  tzset_impl__internal: true,
  tzset_impl__sig: 'viii',
  tzset_impl: function(timezone, daylight, tzname) {
    var year = new Date().getFullYear();
    var winter = new Date(year, 0, 1).getTimezoneOffset();
    var summer = new Date(year, 6, 1).getTimezoneOffset();
    // Seconds west of UTC of standard time, and whether the zone keeps a summer time.
    HEAP32[timezone >> 2] = Math.max(winter, summer) * 60;
    HEAP32[daylight >> 2] = Number(winter != summer);
    var noName = allocateUTF8('');
    HEAP32[tzname >> 2] = noName;
    HEAP32[(tzname + 4) >> 2] = noName;
  },
});
