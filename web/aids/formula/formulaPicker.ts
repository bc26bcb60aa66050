// The formula picker: the catalogue by category, its search, the AI search when the catalogue
// has nothing, and insertion in three forms. Loaded on first use.

import './formulaPicker.css';
import { openDialog, type Dialog } from '../../shell/dialogs/dialog';
import { layerStyle } from '../../shell/dialogs/layers';
import { el } from '../../shell/dom';
import { editorCaret, restoreEditorCaret } from '../../shell/editor/caret';
import { hasEditor } from '../../shell/editor/component';
import { insertAtCaret } from '../../shell/editor/insert';
import { errorMessage } from '../../shell/errors';
import { isEnglish, label, text } from '../../shell/i18n/lookup';
import { serviceMessageText } from '../../shell/i18n/serviceMessages';
import { showMessage } from '../../shell/messages/notices';
import { parseAiFormulas, type AiFormulaItem } from './aiAnswer';
import { askAiFormulas } from './aiSearch';
import { formulaCatalogue, type FormulaItem, type Language } from './catalogue';
import { formulaMarkdown, INSERTION_FORMS, type InsertionForm } from './insertion';
import { drawFormula, loadKatex } from './katexPreview';
import { cutQuery, normaliseQuery, searchFormulas } from './search';
import { selectedFormula, setSelectedFormula } from './selection';

type Selectable = FormulaItem | AiFormulaItem;

let current: Dialog<void> | null = null;

export function showFormulaPicker(): void {
  if (current) return;
  const language: Language = isEnglish() ? 'en' : 'zh';
  const catalogue = formulaCatalogue(language);
  const caret = editorCaret();
  let gridSelection: Selectable | null = null;
  // Bumped by every redraw and by closing: an AI answer arriving later is dropped.
  let generation = 0;

  const search = el('input', {
    className: 'formula-search',
    attrs: { type: 'search', maxlength: 20, placeholder: text('formulaSearchPlaceholder', '搜索（最多10字）...') },
  });
  const tabs = el('div', { className: 'formula-tabs', attrs: { role: 'tablist' } });
  const grid = el('div', { id: 'formulaGrid', className: 'formula-grid' });
  const preview = el('div', { className: 'formula-preview', attrs: { 'aria-live': 'polite' } });
  const closeButton = el('button', {
    className: 'formula-picker-close',
    text: '×',
    attrs: { type: 'button', 'aria-label': 'Close' },
  });
  const actions = el(
    'div',
    { className: 'formula-picker-actions' },
    INSERTION_FORMS.map(({ form, buttonKey }) =>
      el('button', {
        text: label(buttonKey),
        attrs: { type: 'button', 'data-form': form },
        on: { click: () => insert(form) },
      }),
    ),
  );
  const panel = el('div', { className: 'formula-picker-panel', attrs: { role: 'dialog', 'aria-modal': 'true' } }, [
    el('h3', { text: text('formulaPickerTitle', '插入LaTeX公式') }),
    closeButton,
    search,
    tabs,
    grid,
    preview,
    actions,
  ]);
  const overlay = el('div', { className: 'formula-picker-modal', style: layerStyle('dialog') }, [panel]);

  const katex = loadKatex();
  katex.catch((error: unknown) => console.error('KaTeX 加载失败', errorMessage(error)));

  function showPreview(item: Selectable | null): void {
    preview.replaceChildren();
    if (!item) return;
    const target = el('div', { text: item.latex });
    preview.append(target);
    katex.then(
      (library) => {
        if (preview.firstChild === target) drawFormula(library, item.latex, target);
      },
      () => undefined,
    );
  }

  function redraw(...children: Node[]): void {
    generation += 1;
    gridSelection = null;
    showPreview(null);
    // Scrolled back before the cells change, while the layout is still the drawn one: afterwards
    // it would make the browser lay out the new cells inside the keystroke.
    if (grid.scrollTop !== 0) grid.scrollTop = 0;
    grid.replaceChildren(...children);
  }

  function cell(item: Selectable, onSelect: () => void): HTMLButtonElement {
    const button = el(
      'button',
      { className: 'formula-cell', attrs: { type: 'button', title: `LaTeX: ${item.latex}` } },
      [
        el('span', { className: 'formula-cell-display', text: item.display }),
        el('span', { className: 'formula-cell-latex', text: item.latex }),
      ],
    );
    button.addEventListener('click', () => {
      for (const other of grid.querySelectorAll('.formula-cell.selected')) other.classList.remove('selected');
      button.classList.add('selected');
      onSelect();
      showPreview(item);
    });
    return button;
  }

  const catalogueCell = (item: FormulaItem) =>
    cell(item, () => {
      gridSelection = item;
    });

  const note = (textContent: string, className = '') =>
    el('div', { className: `formula-grid-note ${className}`.trim(), text: textContent });

  function showTabs(names: readonly string[], active: number, onPick?: (index: number) => void): void {
    tabs.replaceChildren(
      ...names.map((name, index) =>
        el('button', {
          className: index === active ? 'formula-tab active' : 'formula-tab',
          text: name,
          attrs: { type: 'button', role: 'tab', 'aria-selected': index === active ? 'true' : 'false' },
          on: onPick ? { click: () => onPick(index) } : {},
        }),
      ),
    );
  }

  function showCategory(index: number): void {
    showTabs(
      catalogue.map((category) => category.name),
      index,
      showCategory,
    );
    redraw(...(catalogue[index]?.items ?? []).map(catalogueCell));
  }

  function runSearch(): void {
    const typed = cutQuery(search.value);
    if (typed !== search.value) search.value = typed;
    const query = normaliseQuery(typed);
    if (!query) {
      showCategory(0);
      return;
    }
    showTabs([text('formulaSearchResults', '搜索结果')], 0);
    const found = searchFormulas(catalogue, query);
    if (found.length > 0) {
      redraw(...found.map(catalogueCell));
      return;
    }
    const keyword = typed.trim();
    redraw(
      note(text('formulaNoMatch', '无匹配公式')),
      el('div', { className: 'formula-grid-note' }, [
        el('button', {
          className: 'formula-ai-search',
          text: text('formulaTryAiSearch', '试试AI搜索'),
          attrs: { type: 'button' },
          on: { click: () => void searchWithAi(keyword) },
        }),
      ]),
    );
  }

  function showAiResults(items: readonly AiFormulaItem[]): void {
    if (items.length === 0) {
      redraw(note(text('formulaAiNoMatch', 'AI未找到匹配的公式')), note(text('formulaAiTryOther', '请尝试其他关键词')));
      return;
    }
    redraw(
      note(text('formulaAiResults', 'AI搜索结果')),
      ...items.map((item) => cell(item, () => setSelectedFormula(item))),
      note(text('formulaAiResultsHint', '点击公式选择，然后使用下方按钮插入')),
    );
  }

  function showAiFailure(message: string): void {
    redraw(
      el('div', { className: 'formula-grid-note failure' }, [
        el('i', { className: 'fas fa-exclamation-triangle', attrs: { 'aria-hidden': 'true' } }),
        ` ${message}`,
      ]),
    );
  }

  async function searchWithAi(keyword: string): Promise<void> {
    redraw(
      el('div', { className: 'formula-grid-note formula-ai-searching' }, [
        el('i', { className: 'fas fa-magic', attrs: { 'aria-hidden': 'true' } }),
        ` ${text('formulaAiSearching', 'AI搜索中...')}`,
      ]),
    );
    const asked = generation;
    try {
      const answer = await askAiFormulas(keyword, language);
      if (asked !== generation) return;
      if (!answer.ok || !answer.data) {
        const message = answer.ok ? '' : serviceMessageText(answer.message);
        showAiFailure(message || text('formulaAiFailed', 'AI搜索失败'));
        return;
      }
      showAiResults(parseAiFormulas(answer.data));
    } catch (error) {
      if (asked !== generation) return;
      console.error('AI公式搜索错误', errorMessage(error));
      showAiFailure(text('formulaAiNetworkError', '网络错误，请重试'));
    }
  }

  function insert(form: InsertionForm): void {
    const item = gridSelection ?? selectedFormula();
    if (!item || !hasEditor()) {
      showMessage(text('formulaSelectFirst', '请先选择一个公式'), 'error');
      return;
    }
    // The formula goes where the caret was when the picker opened.
    dialog.close();
    restoreEditorCaret(caret);
    try {
      insertAtCaret(formulaMarkdown(item.latex, form));
    } catch (error) {
      console.error('插入公式错误', errorMessage(error));
      showMessage(text('insertFailed', '插入失败'), 'error');
      return;
    }
    const done = INSERTION_FORMS.find((entry) => entry.form === form)!.doneKey;
    showMessage(label(done), 'success');
  }

  search.addEventListener('input', (event) => {
    // A query is cut only once the input method has committed its characters.
    if (!(event as InputEvent).isComposing) runSearch();
  });
  search.addEventListener('compositionend', runSearch);

  const dialog = openDialog<void>(overlay, { dismissValue: undefined, closeButtons: [closeButton], focus: search });
  current = dialog;
  void dialog.result.then(() => {
    current = null;
    generation += 1;
    setSelectedFormula(null);
  });
  showCategory(0);
}
