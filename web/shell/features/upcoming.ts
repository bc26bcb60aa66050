// Features not in this build yet. They declare their commands already, so the toolbars, menus,
// shortcut settings and the slash panel show them; without a loader each command says it is not
// available yet. A feature that lands moves its declaration into its own folder and adds `load`.

import { featureCommand, showNotAvailable } from '../featureModules';
import { defineFeature } from './declaration';

export const UPCOMING_FEATURES = [
  defineFeature({
    name: 'export',
    operations: ['exportContent'],
    commands: [
      {
        id: 'export',
        textKey: 'export',
        icon: 'fas fa-file-export',
        run: featureCommand('exportContent'),
        toolbar: { id: 'mobileBottomExportBtn', order: 50 },
        overflow: { mobileId: 'mobileExportBtn', desktopId: 'desktopExportBtn', order: 90 },
        slashActions: ['exportMd', 'exportTxt', 'exportHtml', 'exportDocx', 'exportPdf', 'exportPpt', 'openExportMenu'],
      },
    ],
  }),
  defineFeature({
    name: 'share',
    operations: ['showShareDialog'],
    commands: [
      {
        id: 'share',
        textKey: 'share',
        icon: 'fas fa-share-alt',
        run: featureCommand('showShareDialog'),
        toolbar: { id: 'mobileBottomShareBtn', order: 60 },
        overflow: { mobileId: 'mobileShareBtn', desktopId: 'desktopShareBtn', order: 10 },
        slashActions: ['shareDocument'],
      },
    ],
  }),
  defineFeature({
    name: 'emojiPicker',
    operations: ['showEmojiPicker'],
    commands: [
      {
        id: 'emoji',
        textKey: 'emoji',
        icon: 'fas fa-smile',
        run: featureCommand('showEmojiPicker'),
        slashActions: ['showEmojiPicker'],
      },
    ],
  }),
  defineFeature({
    name: 'uncertaintyCalculator',
    operations: ['showUncertaintyCalculator'],
    commands: [
      {
        id: 'uncertainty',
        textKey: 'uncertainty',
        icon: 'fas fa-calculator',
        run: featureCommand('showUncertaintyCalculator'),
        toolbar: { id: 'mobileUncertaintyBtn', order: 100, isEasterEgg: true },
        slashActions: ['openUncertaintyCalculator'],
      },
    ],
  }),
  defineFeature({
    name: 'aiAssistant',
    operations: ['showAIPanel'],
    commands: [
      {
        id: 'aiAssistant',
        textKey: 'aiAssistant',
        icon: 'fas fa-robot',
        run: featureCommand('showAIPanel'),
        toolbar: { id: 'mobileAIBtn', order: 130, shownByDefault: true },
        menuBar: { id: 'desktopAIBtn', order: 40, textKey: 'aiAssistant' },
        shortcut: { id: 'openAIAssistant', textKey: 'keyboardShortcutAIAssistant', defaultValue: 'A', order: 40 },
        slashActions: ['openAIAssistant'],
      },
    ],
  }),
  defineFeature({
    name: 'findAndReplace',
    operations: ['showFindDialog'],
    commands: [
      {
        id: 'findInFile',
        textKey: 'findInFile',
        icon: 'fas fa-search',
        run: featureCommand('showFindDialog'),
        overflow: { mobileId: 'mobileFindBtn', desktopId: 'desktopFindBtn', order: 40 },
        shortcut: { id: 'findInFile', textKey: 'keyboardShortcutFindInFile', defaultValue: 'Ctrl+F', order: 100 },
        slashActions: ['openFindReplace', 'searchFiles'],
      },
    ],
  }),
  defineFeature({
    name: 'print',
    operations: ['showPrintDialog'],
    commands: [
      {
        id: 'cloudPrint',
        textKey: 'cloudPrint',
        icon: 'fas fa-print',
        run: featureCommand('showPrintDialog'),
        overflow: { mobileId: 'mobilePrintBtn', desktopId: 'desktopPrintBtn', order: 50 },
        slashActions: ['showPrintDialog'],
      },
    ],
  }),
  defineFeature({
    name: 'fileSearchAndGraph',
    commands: [
      {
        id: 'fileSearch',
        textKey: 'fileListSearch',
        icon: 'fas fa-search',
        run: showNotAvailable,
        controls: ['fileListSearchBtn'],
      },
      {
        id: 'knowledgeGraph',
        textKey: 'knowledgeGraph',
        icon: 'fas fa-project-diagram',
        run: showNotAvailable,
        controls: ['knowledgeGraphBtn'],
      },
    ],
  }),
];
