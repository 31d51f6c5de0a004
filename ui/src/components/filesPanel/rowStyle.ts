/** The geometry shared by file and folder rows. */
export const ROW_CLASSES =
  'flex items-center gap-1.5 px-2 py-0.5 h-[22px] cursor-pointer text-xs rounded text-[var(--color-text)]';
