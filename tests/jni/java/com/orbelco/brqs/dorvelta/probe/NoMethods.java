package com.orbelco.brqs.dorvelta.probe;

/** An activity that answers cppCall_logsth and has none of the other methods. */
public class NoMethods {
    private static final NoMethods INSTANCE = new NoMethods();

    public static Object cppCall_logsth() { return INSTANCE; }
}
