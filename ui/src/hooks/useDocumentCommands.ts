import { useRef, useState } from 'react';
import {
  createDocumentCommands,
  type DocumentCommandDeps,
  type DocumentCommands,
} from '@/commands/documentCommands';

/** The frame's document commands, made once: each handler keeps its identity for the frame's life. */
export function useDocumentCommands(deps: DocumentCommandDeps): DocumentCommands {
  const latest = useRef(deps);
  latest.current = deps;
  const [commands] = useState(() =>
    createDocumentCommands({
      isSavingRef: deps.isSavingRef,
      workspace: {
        saveWorkspace: (path) => latest.current.workspace.saveWorkspace(path),
        loadWorkspace: (path) => latest.current.workspace.loadWorkspace(path),
      },
      showShortcuts: () => latest.current.showShortcuts(),
    }),
  );
  return commands;
}
