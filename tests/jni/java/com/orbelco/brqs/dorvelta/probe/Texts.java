package com.orbelco.brqs.dorvelta.probe;

/** Text samples written as UTF-16 escapes, so neither side's conversion checks itself. */
public class Texts {
    /** "한국어 " and U+1F600 (a surrogate pair in UTF-16). */
    public static final String SAMPLE = "\uD55C\uAD6D\uC5B4 \uD83D\uDE00";

    public static String sample() { return SAMPLE; }

    public static boolean isSample(String s) { return SAMPLE.equals(s); }

    public static String echo(String s) { return s; }

    /** A lone high surrogate, which has no UTF-8 form. */
    public static String loneSurrogate() { return "a\uD83Db"; }

    public static int units(String s) { return s == null ? -1 : s.length(); }
}
